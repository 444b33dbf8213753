# The browser build: hollowmoor.js and hollowmoor.wasm beside the page that
# loads them. Configured through emcmake with -DHOLLOWMOOR_PLATFORM=web;
# scripts/web.sh does it all and copies the two data files next to them.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "HOLLOWMOOR_PLATFORM=web is built with emscripten (emcmake cmake ...)")
endif()

# The page needs none of the desktop's extra modes (capture, bench, PNG
# frames), so the app library is left out of it; what it shares with the
# desktop program is the set-up and load of a show, the screen of a pack
# that cannot be used, the viewer's keys and the picture of a jump.
add_executable(hollowmoor src/app/web_main.cpp src/app/run_show.cpp src/app/pack_failure.cpp src/app/viewer_controls.cpp
  src/app/jump_picture.cpp)
target_link_libraries(hollowmoor PRIVATE platform engine)
target_compile_definitions(hollowmoor PRIVATE HOLLOWMOOR_VERSION="${PROJECT_VERSION}")
set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
# The show is stepped a frame at a time from the browser's frame loop, so
# nothing needs to leave a loop in the middle and come back. The data files
# arrive in the page, not in a bundle.
target_link_options(hollowmoor PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=4194304
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  "SHELL:--pre-js ${WEB_PAGE_DIR}/pre.js")
set_target_properties(hollowmoor PROPERTIES SUFFIX ".js" LINK_DEPENDS ${WEB_PAGE_DIR}/pre.js)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE_DIR}/index.html ${CMAKE_BINARY_DIR}/index.html
  DEPENDS ${WEB_PAGE_DIR}/index.html
  COMMENT "Copying the page index.html")
add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html)
add_dependencies(hollowmoor web_page)
