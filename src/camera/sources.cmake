set(CAMERA_CORE_SOURCES
)
set(CAMERA_UI_SOURCES
  src/camera/CameraPage.cpp
)
