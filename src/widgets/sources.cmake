set(WIDGETS_UI_SOURCES
  src/widgets/Controls.cpp
  src/widgets/Cursor.cpp
  src/widgets/LaidOutCells.cpp
  src/widgets/QtDialogs.cpp
  src/widgets/RadioGroup.cpp
  src/widgets/StringGrid.cpp
)
