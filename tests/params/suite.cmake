# The whole parameter suite once more under a decimal-comma locale: number
# texts must not change.
tolva_test_decimal_comma_run(${target} params)
