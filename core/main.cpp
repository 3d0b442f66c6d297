// The game program's entry (the spine replaces this placeholder).
int main() { return 0; }
