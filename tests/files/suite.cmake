tolva_test_use_failing_allocator(${target})
tolva_test_use_modules(${target})
