# Programs built for Windows run under Wine: the tests through CMake's emulator, in a Wine prefix
# of the build's own that each test run makes afresh (the fixture "wine", cmake/wine-prefix) and
# ends with its server.
set(PIXARTA_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-prefix run ${PIXARTA_WINEPREFIX})

# The prefix's making and ending, around every test that needs it.
function(pixarta_add_wine_fixture)
  add_test(NAME wine.prefix.make
    COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-prefix make ${PIXARTA_WINEPREFIX})
  set_tests_properties(wine.prefix.make PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)
  add_test(NAME wine.prefix.end
    COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-prefix end ${PIXARTA_WINEPREFIX})
  set_tests_properties(wine.prefix.end PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
endfunction()
