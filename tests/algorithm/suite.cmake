# The whole algorithm suite once more under a decimal-comma locale: number
# texts must not change.
add_test(NAME algorithm.DecimalCommaLocale COMMAND ${target})
set_tests_properties(algorithm.DecimalCommaLocale PROPERTIES
    LABELS algorithm
    ENVIRONMENT "TOLVA_TEST_NUMERIC_LOCALE=de_DE.UTF-8"
    SKIP_REGULAR_EXPRESSION "is not installed")

# Copies of the component tests' stand-in process modules go into bundle
# fixtures as the native modules of a test plug-in.
add_dependencies(${target} tolva_process_full tolva_process_noalloc)
target_compile_definitions(${target} PRIVATE TOLVA_PROCESS_FULL="$<TARGET_FILE:tolva_process_full>"
    TOLVA_PROCESS_NOALLOC="$<TARGET_FILE:tolva_process_noalloc>")
