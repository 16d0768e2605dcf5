# Stand-in native process modules: every entry, no "_Alloc", no main entry,
# and one carrying version texts and an information resource.
function(tolva_process_test_module name)
  add_library(${name} MODULE ${PROJECT_SOURCE_DIR}/tests/component/modules/ProcessModule.cpp)
  set_target_properties(${name} PROPERTIES
      PREFIX "" SUFFIX ".so" CXX_VISIBILITY_PRESET hidden
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/component_modules)
  target_compile_definitions(${name} PRIVATE ${ARGN})
  tolva_apply_warnings(${name})
endfunction()
tolva_process_test_module(tolva_process_full TOLVA_WITH_MAIN TOLVA_WITH_ALLOC TOLVA_WITH_VECLIB)
tolva_process_test_module(tolva_process_noalloc TOLVA_WITH_MAIN)
tolva_process_test_module(tolva_process_nomain TOLVA_WITH_ALLOC)
tolva_embed_resources(tolva_process_full ${PROJECT_SOURCE_DIR}/tests/component/modules/rsrc
    VERSION "4.5.6.7" PRIVATE_BUILD "nightly")

add_dependencies(${target} tolva_process_full tolva_process_noalloc tolva_process_nomain)
target_compile_definitions(${target} PRIVATE
    TOLVA_PROCESS_FULL="$<TARGET_FILE:tolva_process_full>"
    TOLVA_PROCESS_NOALLOC="$<TARGET_FILE:tolva_process_noalloc>"
    TOLVA_PROCESS_NOMAIN="$<TARGET_FILE:tolva_process_nomain>")
target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
tolva_test_use_failing_allocator(${target})
