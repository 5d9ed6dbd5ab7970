// Entry of the link checks of the layers: the library under test is linked
// whole, so every one of its references must resolve downward.
int main() { return 0; }
