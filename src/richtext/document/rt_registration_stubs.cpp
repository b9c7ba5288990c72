namespace richtext {
void RegisterRtfClasses() {}
}  // namespace richtext
