# Shared helpers for the project's targets.

# kastor_sources(VAR DIR...): every .cpp (and .ui) below the given folders, picked up as files are added.
function(kastor_sources var)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
             "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h"
             "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.ui")
        list(APPEND files ${found})
    endforeach()
    set(${var} ${files} PARENT_SCOPE)
endfunction()

# kastor_test(NAME DIR LIBS... LABELS...): one GoogleTest program per test folder, each test a CTest case.
function(kastor_test name dir)
    cmake_parse_arguments(T "" "TIMEOUT" "LIBS;LABELS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    if(NOT srcs)
        return()
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 60)
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE KASTOR_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    # gtest_discover_tests cannot pass a list of labels through its build step, so the labels become one
    # label joined by "-"; ctest -L takes a regular expression, so "-L unit" and "-L device" both match it.
    string(REPLACE ";" "-" labels "${T_LABELS}")
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT}
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
