set(SCREEN_CORE_SOURCES
  src/screen/ViewGeometry.cpp
)
set(SCREEN_UI_SOURCES
  src/screen/ScreenPage.cpp
  src/screen/StoredColor.cpp
  src/screen/TFrm_View.cpp
)
