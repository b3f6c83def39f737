# Read by ctest after the discovered tests: gives every test the headless SDL drivers. Set here
# rather than through gtest_discover_tests(PROPERTIES), which splits a list value into separate
# arguments and so kept only the first variable.
if(DEFINED pellora_tests_TESTS)
  set_tests_properties(${pellora_tests_TESTS} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()
