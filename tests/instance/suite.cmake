# The tests that came from the shell's suite once more under a decimal-comma
# locale, as there: number texts must not change.
tolva_test_decimal_comma_run(${target} instance HostSelectors.*:PresetBrowser.*)

# The module whose resources hold internal presets.
add_dependencies(${target} tolva_presets_internal_module)
target_compile_definitions(${target} PRIVATE
    TOLVA_PRESETS_INTERNAL_MODULE="$<TARGET_FILE:tolva_presets_internal_module>")
