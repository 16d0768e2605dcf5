# The whole algorithm suite once more under a decimal-comma locale: number
# texts must not change.
tolva_test_decimal_comma_run(${target} algorithm)

# Copies of the component tests' stand-in process modules go into bundle
# fixtures as the native modules of a test plug-in.
add_dependencies(${target} tolva_process_full tolva_process_noalloc)
target_compile_definitions(${target} PRIVATE TOLVA_PROCESS_FULL="$<TARGET_FILE:tolva_process_full>"
    TOLVA_PROCESS_NOALLOC="$<TARGET_FILE:tolva_process_noalloc>")
