# Modules the resource tests load: the stand-in inner-process dictionary and
# a module with embedded resources.
add_library(tolva_test_dictionary MODULE ${PROJECT_SOURCE_DIR}/tests/support/dictionary/InnerProcessDictionary.cpp)
set_target_properties(tolva_test_dictionary PROPERTIES
    OUTPUT_NAME InnerProcessDictionary_Win32 PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/modules)
tolva_apply_warnings(tolva_test_dictionary)

add_library(tolva_test_rsrc_module MODULE ${PROJECT_SOURCE_DIR}/tests/support/modules/TestModule.cpp)
set_target_properties(tolva_test_rsrc_module PROPERTIES
    OUTPUT_NAME TestModule PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/modules)
tolva_embed_resources(tolva_test_rsrc_module ${PROJECT_SOURCE_DIR}/tests/support/modules/rsrc
    VERSION "1.2.3.4" PRIVATE_BUILD "test build")
tolva_apply_warnings(tolva_test_rsrc_module)

# Loads the library with dlopen into a process that does not link it.
add_executable(tolva_test_load_probe ${PROJECT_SOURCE_DIR}/tests/support/modules/LibraryLoadProbe.cpp)
target_include_directories(tolva_test_load_probe PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(tolva_test_load_probe PRIVATE ${CMAKE_DL_LIBS})
tolva_apply_warnings(tolva_test_load_probe)

add_dependencies(${target} tolva_test_dictionary tolva_test_rsrc_module tolva_test_load_probe TolvaLib)
target_compile_definitions(${target} PRIVATE
    TOLVA_TEST_DICTIONARY_MODULE="$<TARGET_FILE:tolva_test_dictionary>"
    TOLVA_TEST_RSRC_MODULE="$<TARGET_FILE:tolva_test_rsrc_module>"
    TOLVA_TEST_LOAD_PROBE="$<TARGET_FILE:tolva_test_load_probe>"
    TOLVA_TEST_LIBRARY_FILE="$<TARGET_FILE:TolvaLib>"
    TOLVA_TEST_RSRC_FOLDER="${PROJECT_SOURCE_DIR}/tests/support/modules/rsrc")
target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS} PkgConfig::LIBZIP)
# The failing global operator new of the graphic-stream tests, shared rather
# than written again.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/graphicstream/FailingAllocation.cpp)
