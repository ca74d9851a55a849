# Tests of the program's own code, on Qt's offscreen platform, which needs no display (on Windows
# under Wine):
#   pixarta_add_test(<target> GTEST [PROPERTIES <property> <value>...])
#     each GoogleTest case of the target as a test of its own, found when the tests run
#   pixarta_add_test(<name> COMMAND <command>... [PROPERTIES <property> <value>...])
#     one test that runs the command
include(GoogleTest)

function(pixarta_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GTEST" "" "COMMAND;PROPERTIES")
  if(WIN32)
    # Under Wine, in the build's prefix; a GoogleTest program as one test, as each start of a
    # program costs a second or more there.
    if(arg_GTEST)
      set(arg_COMMAND ${name})
    endif()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine ${arg_PROPERTIES})
    return()
  endif()
  set(properties ENVIRONMENT QT_QPA_PLATFORM=offscreen ${arg_PROPERTIES})
  if(arg_GTEST)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
  else()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    set_tests_properties(${name} PROPERTIES ${properties})
  endif()
endfunction()
