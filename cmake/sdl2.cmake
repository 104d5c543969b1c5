# The window host (platform/host/window*.cpp) shows the virtual PC in an SDL2 window:
# Debian's libsdl2-dev. Included by the top-level CMakeLists.txt after ui_win is defined.
find_package(SDL2 REQUIRED CONFIG)
target_link_libraries(ui_win PUBLIC SDL2::SDL2)
