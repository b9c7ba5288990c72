// The program entry. The window subsystems are started from here as they are built.
int main() { return 0; }
