// Keeps the core library non-empty while subsystems are being filled in.
namespace velquor_core_anchor {
int anchor() { return 0; }
} // namespace velquor_core_anchor
