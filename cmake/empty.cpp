// Placeholder for a subsystem whose folder has no sources yet.
