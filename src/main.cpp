// Program entry. The application shell is still being built; for now the program only
// proves that the build links.
int main() { return 0; }
