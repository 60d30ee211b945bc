# dalvane_version_info(TARGET DESCRIPTION): gives a Windows program a version
# resource with the project's version, publisher and product name. The file
# name is the target's output name, as Windows will show it.
set(DALVANE_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")

function(dalvane_version_info target description)
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  get_target_property(suffix ${target} SUFFIX)
  if(NOT suffix)
    set(suffix ${CMAKE_EXECUTABLE_SUFFIX})
  endif()
  set(version_description "${description}")
  set(version_internal_name "${output_name}")
  set(version_file_name "${output_name}${suffix}")
  set(rc_file ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${rc_file} @ONLY)
  target_sources(${target} PRIVATE ${rc_file})
endfunction()
