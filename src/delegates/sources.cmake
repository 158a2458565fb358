set(DELEGATES_CORE_SOURCES
)
set(DELEGATES_UI_SOURCES
  src/delegates/TFrm_CellList.cpp
)
