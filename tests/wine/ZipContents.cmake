# cmake -DZIP=... -DREADME=... -P ZipContents.cmake
# Fails unless the zip holds the program, the licence and the readme, in one folder, and unless the
# project's README names the zip and the installer as cpack names them.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${ZIP} OUTPUT_VARIABLE listing
    COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" files "${listing}")
get_filename_component(folder ${ZIP} NAME_WLE)
foreach(file pixarta.exe LICENSE.txt README.txt)
  if(NOT "${folder}/${file}" IN_LIST files)
    message(FATAL_ERROR "${ZIP} lacks ${folder}/${file}; it holds: ${files}")
  endif()
endforeach()
file(READ ${README} readme)
foreach(package ${folder}.zip ${folder}.exe)
  string(FIND "${readme}" "${package}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${README} does not name ${package}, which cpack makes")
  endif()
endforeach()
message(STATUS "${ZIP} holds ${files}")
