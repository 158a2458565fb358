set(BASE_CORE_SOURCES
  src/base/Convert.cpp
  src/base/DataRoot.cpp
  src/base/Dialogs.cpp
  src/base/Timing.cpp
)
set(BASE_UI_SOURCES
)
