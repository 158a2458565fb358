set(LINK_CORE_SOURCES
  src/link/Chunker.cpp
  src/link/HostFrame.cpp
  src/link/HostLink.cpp
  src/link/OperationQueue.cpp
  src/link/PortNames.cpp
  src/link/SerialLink.cpp
)
