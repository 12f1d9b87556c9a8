# The web page, built with Debian's emscripten beside the native programs: the native build's
# glyph converter and data files go into a tree of its own under web-tree/, which writes the page
# into web/ of this build. On by default where emscripten is installed and the page's C libraries
# have been built (./test.sh and scripts/build-web.sh build them first).
find_program(DOTVEIL_EMCMAKE emcmake)
# The C libraries built for the page by scripts/build-web-libs.sh: the page's tree finds their
# CMake and pkg-config packages there, and nothing of the machine's own.
set(DOTVEIL_WEB_LIBS ${PROJECT_SOURCE_DIR}/build/web-libs CACHE PATH
    "Prefix of the web page's C libraries (scripts/build-web-libs.sh)")
if(DOTVEIL_EMCMAKE AND IS_DIRECTORY ${DOTVEIL_WEB_LIBS}/lib)
  set(dotveil_web_default ON)
else()
  set(dotveil_web_default OFF)
endif()
option(DOTVEIL_BUILD_WEB "Build the web page (needs Debian's emscripten)" ${dotveil_web_default})
if(NOT DOTVEIL_BUILD_WEB)
  if(DOTVEIL_EMCMAKE)
    message(STATUS "The web page is not built: its C libraries are not in ${DOTVEIL_WEB_LIBS} "
                   "(scripts/build-web-libs.sh builds them)")
  endif()
  return()
endif()
if(NOT DOTVEIL_EMCMAKE)
  message(FATAL_ERROR "DOTVEIL_BUILD_WEB needs emscripten's emcmake")
endif()
if(NOT IS_DIRECTORY ${DOTVEIL_WEB_LIBS}/lib)
  message(FATAL_ERROR "DOTVEIL_BUILD_WEB needs the page's C libraries in ${DOTVEIL_WEB_LIBS}: "
                      "scripts/build-web-libs.sh builds them")
endif()
include(ExternalProject)

# Only the files the page carries: the data files and the samples.
set(dotveil_web_data ${PROJECT_BINARY_DIR}/web-data)
add_custom_target(dotveil_web_data
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${dotveil_web_data}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dotveil_web_data}/samples
  COMMAND ${CMAKE_COMMAND} -E copy ${DOTVEIL_PROGRAM_DATA_OUTPUTS} ${dotveil_web_data}
  COMMAND ${CMAKE_COMMAND} -E copy ${DOTVEIL_SAMPLE_OUTPUTS} ${dotveil_web_data}/samples
  DEPENDS dotveil_program_data dotveil_samples
  COMMENT "Gathering the web page's data files")

# Emscripten's Node tools find their modules here.
set(dotveil_web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
    PKG_CONFIG_LIBDIR=${DOTVEIL_WEB_LIBS}/lib/pkgconfig)
if(CMAKE_GENERATOR MATCHES "Make")
  set(dotveil_web_make $(MAKE))
else()
  set(dotveil_web_make ${CMAKE_COMMAND} --build . --target)
endif()
set(DOTVEIL_WEB_SITE ${PROJECT_BINARY_DIR}/web)
ExternalProject_Add(dotveil_web
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROJECT_BINARY_DIR}/web-tree
  CONFIGURE_COMMAND ${dotveil_web_env} ${DOTVEIL_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR>
    -B <BINARY_DIR> -DCMAKE_BUILD_TYPE=Release
    -DDOTVEIL_GLYPHGEN=$<TARGET_FILE:dotveil-glyphgen> -DDOTVEIL_WEB_DATA_DIR=${dotveil_web_data}
    -DCMAKE_PREFIX_PATH=${DOTVEIL_WEB_LIBS} -DCMAKE_FIND_ROOT_PATH=${DOTVEIL_WEB_LIBS}
  # The page's tree shares the outer build's jobs where make runs both.
  BUILD_COMMAND ${dotveil_web_env} ${dotveil_web_make} dotveil-web dotveil-studio dotveil_web_checks
  INSTALL_COMMAND ${CMAKE_COMMAND} -E rm -rf ${DOTVEIL_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory <BINARY_DIR>/site ${DOTVEIL_WEB_SITE}
  BUILD_ALWAYS ON
  DEPENDS dotveil-glyphgen dotveil_web_data)

# The studio's threaded module, from a tree of its own compiled with -pthread (shared memory wants
# every object built for it), put beside the single-threaded one once the page is in place.
ExternalProject_Add(dotveil_studio_threaded
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROJECT_BINARY_DIR}/web-tree-threaded
  CONFIGURE_COMMAND ${dotveil_web_env} ${DOTVEIL_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR>
    -B <BINARY_DIR> -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS=-pthread -DCMAKE_CXX_FLAGS=-pthread
    -DDOTVEIL_STUDIO_THREADED=ON
    -DDOTVEIL_GLYPHGEN=$<TARGET_FILE:dotveil-glyphgen> -DDOTVEIL_WEB_DATA_DIR=${dotveil_web_data}
    -DCMAKE_PREFIX_PATH=${DOTVEIL_WEB_LIBS} -DCMAKE_FIND_ROOT_PATH=${DOTVEIL_WEB_LIBS}
  BUILD_COMMAND ${dotveil_web_env} ${dotveil_web_make} dotveil-studio
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/site/studio-draw-mt.js
    <BINARY_DIR>/site/studio-draw-mt.wasm <BINARY_DIR>/site/studio-draw-mt.worker.js
    ${DOTVEIL_WEB_SITE}
  BUILD_ALWAYS ON
  DEPENDS dotveil_web)
