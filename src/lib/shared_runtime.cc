// placeholder: filled in by the Node-API layer
