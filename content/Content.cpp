// Authored content registration.
namespace vornak_content_anchor { int anchor = 0; }
