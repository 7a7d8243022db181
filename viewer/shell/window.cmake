# The viewer window: main window, round-rect buttons, dialogs, choosers, image export and
# printing, added to libvarnelui and varnelui_core; the exported choosers of libvarnelui.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Svg)
if(VARNEL_BUILD_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
endif()

# The program (viewer/app) and the benchmarks link varnelui_core from their own folders,
# where these imported targets would otherwise be unknown.
get_directory_property(imported IMPORTED_TARGETS)
foreach(t ${imported})
  if(t MATCHES "^Qt6::" OR t STREQUAL "GIF::GIF")
    set_property(TARGET ${t} PROPERTY IMPORTED_GLOBAL TRUE)
  endif()
endforeach()

set(VARNEL_WINDOW_SOURCES
  analysis_plot.cpp analysis_window.cpp choosers.cpp dialog_units.cpp drawing_surface.cpp
  header_window.cpp main_entry.cpp main_window.cpp painter_canvas.cpp print_page.cpp
  print_sheets.cpp prompts.cpp rr_button.cpp sub_dialogs.cpp window_commands.cpp
  window_controls.cpp window_open.cpp window_survey.cpp window_time.cpp folder_watch.cpp
  vector_file.cpp)
set(VARNEL_ICONS BMP CANCEL DOWN EXIT LEFT OK OPEN PRINT RIGHT SHOT UP)
list(TRANSFORM VARNEL_ICONS PREPEND icons/)
list(TRANSFORM VARNEL_ICONS APPEND .svg)

# libvarnel exports only its C interface, so the window carries its own copy of the loader
# and the display logic (hidden like everything else but the choosers).
target_sources(varnelui PRIVATE ${VARNEL_WINDOW_SOURCES})
target_link_libraries(varnelui PRIVATE varnel_core varnel_cli Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
qt_add_resources(varnelui varnelui_icons PREFIX "/" FILES ${VARNEL_ICONS})
varnel_exports(varnelui ${CMAKE_CURRENT_SOURCE_DIR}/varnelui_exports.txt)
install(FILES ${PROJECT_SOURCE_DIR}/include/varnelui.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The user guide, where the link button of an installed program looks for it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/varnel)

target_sources(varnelui_core PRIVATE ${VARNEL_WINDOW_SOURCES} viewer_start.cpp)
target_link_libraries(varnelui_core PUBLIC Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
qt_add_resources(varnelui_core varnelui_core_icons PREFIX "/" FILES ${VARNEL_ICONS})

# The link button opens the user guide of the source tree when the program is not installed.
set_property(SOURCE window_commands.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  VARNEL_SOURCE_DOCS="${PROJECT_SOURCE_DIR}/docs")

# Pictures of the windows for the user guide (scripts/screenshot.sh).
add_executable(varnel-shots shots_main.cpp)
target_link_libraries(varnel-shots PRIVATE varnelui_core)

if(VARNEL_BUILD_TESTS)
  target_link_libraries(shell_tests PRIVATE Qt6::Test)
  add_test(NAME varnelui_exports
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-exports.sh $<TARGET_FILE:varnelui>
            ${CMAKE_CURRENT_BINARY_DIR}/varnelui.exports)

  # The exported choosers from C, in a process with no display: an answer, never a hang.
  add_executable(varnelui_without_display tests/without_display.c)
  target_link_libraries(varnelui_without_display PRIVATE varnelui)
  add_test(NAME varnelui_without_display
    COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
            $<TARGET_FILE:varnelui_without_display>)
  set_tests_properties(varnelui_without_display PROPERTIES TIMEOUT 60)
endif()
