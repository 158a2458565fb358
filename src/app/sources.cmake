set(APP_CORE_SOURCES
)
set(APP_UI_SOURCES
  src/app/QtDialogs.cpp
)
