set(BASE_CORE_SOURCES
  src/base/AtomicWrite.cpp
  src/base/Convert.cpp
  src/base/DataRoot.cpp
  src/base/Dialogs.cpp
  src/base/Timing.cpp
)
