set(DELEGATES_CORE_SOURCES
  src/delegates/NameList.cpp
)
set(DELEGATES_UI_SOURCES
  src/delegates/NameListWindow.cpp
)
