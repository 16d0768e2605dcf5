# Helpers for embedding resources into modules live here.
