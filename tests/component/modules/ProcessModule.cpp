// A stand-in native process module. Built several times with different
// entries: TOLVA_WITH_MAIN, TOLVA_WITH_ALLOC, TOLVA_WITH_VECLIB.
extern "C" {

__attribute__((visibility("default"))) int ProcessCalls = 0;
__attribute__((visibility("default"))) int AllocCalls = 0;
__attribute__((visibility("default"))) int DisposeSetupCalls = 0;

#ifdef TOLVA_WITH_MAIN
__attribute__((visibility("default"))) void TestProcess(void*, int, int, void*, int, int*, char*, char*, void*, void*)
{
    ++ProcessCalls;
}
#endif

#ifdef TOLVA_WITH_ALLOC
__attribute__((visibility("default"))) void TestProcess_Alloc(char* a, char*, void*)
{
    ++AllocCalls;
    if (a != nullptr)
        *a = 'A';
}
__attribute__((visibility("default"))) void TestProcess_Dealloc(char*, char*, void*) {}
#endif

#ifdef TOLVA_WITH_VECLIB
__attribute__((visibility("default"))) int GetVecLibSetupPtr(int arg)
{
    return arg * 10;
}
// Leaves the word as it is, so the caller must clear it.
__attribute__((visibility("default"))) void DisposeVecLibSetupPtr(int*)
{
    ++DisposeSetupCalls;
}
#endif
}
