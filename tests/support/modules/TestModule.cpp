// A small module for the module and resource tests: it exports a function
// and carries resources embedded by tolva_embed_resources.
extern "C" __attribute__((visibility("default"))) int TolvaTestModuleAnswer()
{
    return 42;
}
