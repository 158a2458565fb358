set(CONTROL_CORE_SOURCES
  src/control/SeatMapRules.cpp
)
set(CONTROL_UI_SOURCES
  src/control/SystemSetPage.cpp
  src/control/TFrm_MeetingPlace.cpp
  src/control/TFrm_advance.cpp
)
