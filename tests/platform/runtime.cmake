# The keyboard, the key script and its ending, snapshots and the speaker;
# the SDL key mapping and presenter choice; keys typed into a real window
# under a virtual X server.
add_executable(runtime_test
  ${CMAKE_CURRENT_SOURCE_DIR}/keyboard_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/key_script_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/speaker_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/program_end_test.cpp)
target_link_libraries(runtime_test PRIVATE quarvel_platform GTest::gtest_main)
gtest_discover_tests(runtime_test PROPERTIES TIMEOUT 60)

add_executable(sdl_keys_test ${CMAKE_CURRENT_SOURCE_DIR}/sdl_keys_test.cpp)
target_link_libraries(sdl_keys_test PRIVATE quarvel_sdl GTest::gtest_main)
gtest_discover_tests(sdl_keys_test PROPERTIES TIMEOUT 60)

add_executable(sdl_window_probe ${CMAKE_CURRENT_SOURCE_DIR}/sdl_window_probe.cpp)
target_link_libraries(sdl_window_probe PRIVATE quarvel_sdl)
add_test(NAME SdlWindow.TypedKeysArriveAsCodes
  COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:sdl_window_probe>)
# Leak checking is off for this one program: the X11 and D-Bus libraries that
# SDL loads and unloads keep a few small blocks to the end, and their frames
# cannot be named in a suppression once unloaded. Address and undefined
# behaviour checks stay on; the keyboard's own leaks are checked by runtime_test.
set_tests_properties(SdlWindow.TypedKeysArriveAsCodes PROPERTIES
  ENVIRONMENT "QUARVEL_VIDEO=sdl;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0"
  TIMEOUT 90)
