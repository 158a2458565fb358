set(CAMERA_CORE_SOURCES
  src/camera/CameraReadBack.cpp
)
set(CAMERA_UI_SOURCES
  src/camera/CameraPage.cpp
)
