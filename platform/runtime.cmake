# The keyboard, the key script, snapshots, pacing and the speaker; the SDL
# window presenter is a library of its own, linked only by the program that
# shows a window.
target_sources(quarvel_platform PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/keyboard.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/key_script.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/snapshots.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pacing.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/speaker.cpp)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_library(quarvel_sdl
  ${CMAKE_CURRENT_SOURCE_DIR}/sdl_presenter.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sdl_keys.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sdl_audio.cpp)
target_link_libraries(quarvel_sdl PUBLIC quarvel_platform PkgConfig::SDL2)
