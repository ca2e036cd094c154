# vexilo_test_environment(<target>)
# Builds support/testenvironment.cpp into a test program: before main() it
# clears what a desktop session adds to the environment and sets the test's
# own (Qt's offscreen platform at scale 1 or VEXILO_TEST_SCALE_FACTOR, the
# locale C.UTF-8 or VEXILO_TEST_LOCALE, a private HOME and runtime folder in a scratch folder
# under VEXILO_TEST_SCRATCH_DIR, removed when the program ends). Every Qt
# Test program of the project goes through it, under CTest and by hand.
set(VEXILO_TEST_SCRATCH_DIR ${CMAKE_BINARY_DIR}/tests/scratch)
# Qt's offscreen platform on Windows reads its fonts from one folder
# (tests/windows makes it).
set(VEXILO_TEST_FONT_DIR ${CMAKE_BINARY_DIR}/tests/fonts)

# A program built for Windows gets testenvironment_windows.cpp instead.
function(vexilo_test_environment target)
    if(WIN32)
        target_sources(${target} PRIVATE
            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/testenvironment_windows.cpp)
        # A static Qt links the plugins a program names.
        qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
        target_compile_definitions(${target} PRIVATE
            VEXILO_TEST_SCRATCH="${VEXILO_TEST_SCRATCH_DIR}"
            VEXILO_TEST_FONT_DIR="${VEXILO_TEST_FONT_DIR}")
        return()
    else()
        target_sources(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/testenvironment.cpp)
    endif()
    target_compile_definitions(${target} PRIVATE
        VEXILO_TEST_SCRATCH="${VEXILO_TEST_SCRATCH_DIR}")
endfunction()
