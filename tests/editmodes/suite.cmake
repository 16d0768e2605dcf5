tolva_test_use_modules(${target})
