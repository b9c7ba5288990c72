namespace richtext {
void RegisterTextReaderWriterClasses() {}
void RegisterRtfClasses() {}
}  // namespace richtext
