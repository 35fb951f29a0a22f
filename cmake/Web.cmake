# The browser build (emscripten's toolchain; scripts/web configures it). The
# libraries were built for WebAssembly into the folders of CMAKE_PREFIX_PATH; the
# header-only ones (glm, nlohmann-json, stb) are Debian's own, seen through a
# folder of links so that the host's /usr/include never enters the build. The
# targets carry the desktop build's names, so engine/ and game/ build unchanged.

set(TIPTOE_WEB_ASSETS "" CACHE PATH "The desktop build's asset folder (build/assets)")
set(TIPTOE_WEB_ICONS "" CACHE PATH "The app icons drawn by the art tool (build/web-icons)")

set(WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing (scripts/bootstrap installs it)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()

function(web_library target)
  cmake_parse_arguments(W "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  foreach(lib ${W_LIBS})
    find_library(WEB_LIB_${lib} NAMES ${lib} REQUIRED NO_CMAKE_SYSTEM_PATH)
    target_link_libraries(${target} INTERFACE ${WEB_LIB_${lib}})
  endforeach()
  foreach(inc ${W_INCLUDES})
    find_path(WEB_INC_${target}_${inc} NAMES ${inc} REQUIRED NO_CMAKE_SYSTEM_PATH)
    target_include_directories(${target} INTERFACE ${WEB_INC_${target}_${inc}})
  endforeach()
endfunction()

web_library(SDL2::SDL2 LIBS SDL2 INCLUDES SDL2/SDL.h)
get_target_property(sdl_inc SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(SDL2::SDL2 INTERFACE ${sdl_inc}/SDL2)
web_library(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer INCLUDES SDL2/SDL_mixer.h)
get_target_property(mixer_inc SDL2_mixer::SDL2_mixer INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(SDL2_mixer::SDL2_mixer INTERFACE ${mixer_inc}/SDL2)
web_library(PkgConfig::VORBIS LIBS vorbisenc vorbisfile vorbis ogg INCLUDES vorbis/vorbisfile.h ogg/ogg.h)
web_library(Bullet LIBS BulletDynamics BulletCollision LinearMath INCLUDES bullet/btBulletDynamicsCommon.h)
get_target_property(bullet_inc Bullet INTERFACE_INCLUDE_DIRECTORIES)
set(BULLET_INCLUDE_DIRS ${bullet_inc}/bullet)
set(BULLET_LIBRARIES Bullet)
web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES sqlite3.h)
web_library(Freetype::Freetype LIBS freetype INCLUDES freetype2/ft2build.h)
get_target_property(ft_inc Freetype::Freetype INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(Freetype::Freetype INTERFACE ${ft_inc}/freetype2)

add_library(WebHeaders INTERFACE IMPORTED GLOBAL)
target_include_directories(WebHeaders INTERFACE ${WEB_HEADERS})
foreach(t glm::glm nlohmann_json::nlohmann_json PkgConfig::STB)
  add_library(${t} ALIAS WebHeaders)
endforeach()
# No text library, GL loader, EGL or threads in the browser: WebGL2 is GLES 3.0.
foreach(t SDL2_ttf::SDL2_ttf PkgConfig::EPOXY PkgConfig::EGL Threads::Threads)
  add_library(${t} INTERFACE IMPORTED GLOBAL)
endforeach()

# The archives that register components from static initialisers are linked whole.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# nlohmann-json throws on bad input and the loaders catch it: with WebAssembly's
# own exceptions (every browser with tail calls has them), which make a smaller
# module than the runtime's emulation through JavaScript and no slower a frame.
add_compile_options(-fwasm-exceptions)
# libc++ 13 has coroutines only as <experimental/coroutine> (engine/routine/Coro.h
# picks it), which clang 14 warns is going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A nested co_await hands over to the inner routine as a tail call (symmetric
# transfer), which WebAssembly has only with its tail-call feature (every
# current browser; the page checks for it).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
add_link_options(-fwasm-exceptions)
set(TIPTOE_THREADS OFF)

add_subdirectory(engine)
add_subdirectory(bench/scenes ${CMAKE_BINARY_DIR}/cmake-bench-scenes)
add_subdirectory(game ${CMAKE_BINARY_DIR}/cmake-game)
add_subdirectory(web ${CMAKE_BINARY_DIR}/cmake-web)
