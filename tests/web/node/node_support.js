// What the web build's test programs need under node, loaded before each of them.
//
// Node has no XMLHttpRequest, which Emscripten's fetch uses: the programs get this stand-in for the
// network (a page has the browser's). Answers are set by the test (stubServe in
// FetchClientTest.cpp) for paths on https://stub.example; any other host is a network error. A
// request is answered at once, inside send(), since a test that runs frames in a loop never gives
// node's event loop a turn; the client still hands every result on through the main-thread queue.
if (typeof XMLHttpRequest === 'undefined') {
  Module.stubRoutes = {};
  Module.stubRequests = [];
  globalThis.XMLHttpRequest = class {
    constructor() {
      this.readyState = 0;
      this.status = 0;
      this.statusText = '';
      this.response = null;
      this.responseURL = '';
      this.timeout = 0;
    }
    open(method, url) {
      this.method = method;
      this.url = url;
      this.readyState = 1;
    }
    overrideMimeType() {}
    setRequestHeader() {}
    getAllResponseHeaders() { return ''; }
    abort() {}
    send() {
      Module.stubRequests.push({ url: this.url, timeout: this.timeout });
      let u = null;
      try { u = new URL(this.url); } catch (e) { /* not a URL: a network error */ }
      const route = u && u.host === 'stub.example' ? Module.stubRoutes[u.pathname] : undefined;
      const change = () => { if (this.onreadystatechange) this.onreadystatechange({}); };
      if (!route) {
        this.readyState = 4;
        change();
        if (this.onerror) this.onerror({});
        return;
      }
      if (route.hang) {
        // The browser's timer for xhr.timeout, run now: the test checks the time it was given.
        this.readyState = 4;
        change();
        if (this.ontimeout) this.ontimeout({});
        return;
      }
      this.responseURL = route.landedAt || this.url;
      this.status = route.status;
      this.statusText = route.status === 200 ? 'OK' : 'status ' + route.status;
      this.readyState = 2;
      change();
      this.response = route.body.slice().buffer;
      this.readyState = 4;
      change();
      if (this.onprogress) this.onprogress({ loaded: route.body.length, total: route.body.length });
      if (this.onload) this.onload({});
    }
  };
}

// The program's end is main's return: a fetch callback that runs while nothing else keeps the
// runtime alive would otherwise end the program there, silently and with status 0.
Module.noExitRuntime = true;

