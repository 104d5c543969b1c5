# The window host (platform/host/window*.cpp) shows the virtual PC in an SDL2 window:
# Debian's libsdl2-dev. The library is compiled against SDL's headers alone and loads
# the shared library itself when a window is opened (platform/host/sdl_library.hpp), so
# that a program on the terminal never maps SDL and the libraries behind it. Included by
# the top-level CMakeLists.txt after ui_win is defined.
find_package(SDL2 REQUIRED CONFIG)
target_include_directories(ui_win SYSTEM PUBLIC ${SDL2_INCLUDE_DIRS})
target_link_libraries(ui_win PUBLIC ${CMAKE_DL_LIBS})
