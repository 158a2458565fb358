set(STORE_CORE_SOURCES
  src/store/IniDocument.cpp
  src/store/IniFile.cpp
)
set(STORE_UI_SOURCES
)
