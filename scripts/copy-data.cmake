# Copies the shipped data folder SRC to DST without overwriting what the
# program wrote there since: a destination file newer than its source stays.
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
foreach(f IN LISTS files)
  if(NOT EXISTS "${DST}/${f}" OR "${SRC}/${f}" IS_NEWER_THAN "${DST}/${f}")
    get_filename_component(dir "${DST}/${f}" DIRECTORY)
    file(COPY "${SRC}/${f}" DESTINATION "${dir}")
  endif()
endforeach()
