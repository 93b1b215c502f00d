public interface bgh {}
