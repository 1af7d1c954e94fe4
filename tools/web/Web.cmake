# The browser build (emcmake cmake, from tools/web/build.sh). Emscripten has no SDL2, curl or SQLite
# library, so the engine's backends change: window, input and WebGL 2 on html5.h, sound on OpenAL (Web
# Audio), web requests on emscripten's fetch. The store keeps SQLite, compiled from its amalgamation
# (SKARVERS_SQLITE_DIR), on a folder in memory; the page keeps its records in IndexedDB (app/web/WebStore.h).
set(SKARVERS_TESTS OFF CACHE BOOL "" FORCE)
set(SKARVERS_BENCH OFF CACHE BOOL "" FORCE)
set(SKARVERS_SERVER OFF CACHE BOOL "" FORCE)
set(SKARVERS_FUZZ OFF CACHE BOOL "" FORCE)
set(SKARVERS_SQLITE_DIR "" CACHE PATH "Folder with sqlite3.c and sqlite3.h")
if(NOT EXISTS "${SKARVERS_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "SKARVERS_SQLITE_DIR must hold sqlite3.c (tools/web/build.sh fetches it)")
endif()

# Desktop backends the web/ folders replace.
set(SKARVERS_WEB_REPLACES
  "/engine/window/Sdl[A-Za-z]*\\.cpp$"
  "/engine/audio/SdlAudioDevice\\.cpp$"
  "/engine/audio/WavFile\\.cpp$"
  "/engine/net/Net\\.cpp$"
  "/app/WindowStage\\.cpp$"
  "/app/ReplayViewer\\.cpp$")

# Where the page's file system has the assets (tools/web/build.sh packs them there).
set(SKARVERS_RUNTIME_SOURCE_ASSETS "/assets")
set(SKARVERS_RUNTIME_BUILD_ASSETS "/build-assets")

# C++ exceptions stay on: a few parsers catch what the standard library throws.
add_compile_options(-fexceptions)
# This libc++ has only <experimental/coroutine> (engine/routine/Coroutine.h picks it), which clang marks as
# going away in its next version.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)

# glm and stb are header libraries from Debian; only their folders are taken, not /usr/include.
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(lib glm stb)
  if(NOT EXISTS ${web_include}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${web_include}/${lib} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${web_include})

# Debian's libstb is a native library: the implementations are compiled here.
add_library(stb STATIC ${CMAKE_SOURCE_DIR}/tools/web/stb.c)
target_compile_options(stb PRIVATE -w)

add_library(sqlite3_web STATIC ${SKARVERS_SQLITE_DIR}/sqlite3.c)
target_include_directories(sqlite3_web SYSTEM PUBLIC ${SKARVERS_SQLITE_DIR})
# One page uses the file, so locks are exclusive and WAL needs no shared memory; no threads, no extensions.
target_compile_definitions(sqlite3_web PRIVATE SQLITE_THREADSAFE=0 SQLITE_DEFAULT_LOCKING_MODE=1
  SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0 SQLITE_OMIT_DEPRECATED)
target_compile_options(sqlite3_web PRIVATE -w -O2)
add_library(SQLite::SQLite3 ALIAS sqlite3_web)

# No threads in the browser build: its backends need none (the desktop's network thread is curl's).
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(web_fetch INTERFACE)
target_link_options(web_fetch INTERFACE -sFETCH=1)
add_library(CURL::libcurl ALIAS web_fetch)
add_library(web_html5 INTERFACE)
target_link_options(web_html5 INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal)
add_library(SDL2::SDL2 ALIAS web_html5)

# The page's program: skarvers.js and skarvers.wasm; the page and the data package come from build.sh.
function(skarvers_web_executable)
  add_executable(skarvers ${CMAKE_SOURCE_DIR}/app/web/WebMain.cpp)
  target_link_libraries(skarvers PRIVATE skarvers_app)
  set_target_properties(skarvers PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js")
  target_link_options(skarvers PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
    -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['callMain','ccall','FS']"
    "-sEXPORTED_FUNCTIONS=['_main','_skarvers_web_frame_stats','_skarvers_web_save_store','_skarvers_web_store_set','_skarvers_web_store_failing','_skarvers_web_page_leaving']")
  skarvers_warnings(skarvers)
endfunction()
