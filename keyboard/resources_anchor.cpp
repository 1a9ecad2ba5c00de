// The library that carries the keyboard pictures as Qt resources needs one object file of
// its own; the pictures themselves are generated at build time.
namespace keyrova::keyboard {
int keyboardResourcesRevision()
{
    return 1;
}
} // namespace keyrova::keyboard
