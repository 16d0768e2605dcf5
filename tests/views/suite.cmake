# The web view tests load the stand-in browser-engine module.
tolva_test_use_modules(${target})
